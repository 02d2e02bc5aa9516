#ifndef PIPELINK_H
#define PIPELINK_H
/*
 * pipelink: the USB transport library of the KVZ-S2 programmer.
 *
 * Finds the programmer on USB, keeps open devices in a table of 128 slots,
 * opens the device's pipes and carries control requests to it.
 *
 * Slot: 0 to 127 for an open device, -1 for none. Every function that takes
 * a slot treats -1, an index outside 0 to 127 and a free slot as "not open".
 * Pipe: a handle from Uusbd_OpenPipe, owned by the caller, who closes it with
 * Uusbd_ClosePipe; UUSBD_INVALID_PIPE when no pipe was opened.
 * Buffers belong to the caller; lengths of control transfers are 16-bit.
 *
 * All functions are plain C functions exported by name.
 */
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

typedef int BOOL;
typedef intptr_t UUSBD_PIPE;
#define UUSBD_INVALID_PIPE ((UUSBD_PIPE)-1)

#if defined(PIPELINK_BUILDING)
#define PIPELINK_API __attribute__((visibility("default")))
#else
#define PIPELINK_API
#endif

/* Match bits of Uusbd_Open_mask. */
#define UUSBD_MATCH_CLASS 0x01u
#define UUSBD_MATCH_SUBCLASS 0x02u
#define UUSBD_MATCH_VENDOR 0x04u
#define UUSBD_MATCH_PRODUCT 0x08u
#define UUSBD_MATCH_BCD 0x10u

/* Results of Uusbd_Check. */
#define UUSBD_CHECK_ANSWERS 0
#define UUSBD_CHECK_NOT_OPEN 1
#define UUSBD_CHECK_NO_ANSWER 2

/* Recipients of class and vendor requests. */
#define UUSBD_RECIPIENT_DEVICE 0
#define UUSBD_RECIPIENT_INTERFACE 1
#define UUSBD_RECIPIENT_ENDPOINT 2
#define UUSBD_RECIPIENT_OTHER 3

/* 1: opens the first device of the programmer's class whose device
 * descriptor matches the fields selected by mask (mask 0: the first device
 * that answers). Returns its slot, or -1. */
PIPELINK_API int Uusbd_Open_mask(uint32_t mask, uint8_t device_class, uint8_t device_subclass,
                                 uint16_t vendor_id, uint16_t product_id, uint8_t bcd);
/* 2: Uusbd_Open_mask with all arguments 0. */
PIPELINK_API int Uusbd_Open(void);
/* 3: closes the device of the slot and frees the slot. */
PIPELINK_API void Uusbd_Close(int slot);
/* 4: opens pipe `pipe` of interface `interface_number` of the device. */
PIPELINK_API UUSBD_PIPE Uusbd_OpenPipe(int slot, uint8_t interface_number, uint8_t pipe);
/* 5, 6: a class or vendor request; in != 0 reads `length` bytes from the
 * device into buffer, in == 0 writes `length` bytes of buffer to it. */
PIPELINK_API BOOL Uusbd_ClassRequest(int slot, BOOL in, uint8_t recipient, uint8_t request,
                                     uint16_t value, uint16_t index, uint16_t length, void* buffer);
PIPELINK_API BOOL Uusbd_VendorRequest(int slot, BOOL in, uint8_t recipient, uint8_t request,
                                      uint16_t value, uint16_t index, uint16_t length,
                                      void* buffer);
/* 7: UUSBD_CHECK_ANSWERS, UUSBD_CHECK_NO_ANSWER or UUSBD_CHECK_NOT_OPEN. */
PIPELINK_API int Uusbd_Check(int slot);
/* 8: resets a pipe (clears its halt). */
PIPELINK_API BOOL Uusbd_ResetPipe(UUSBD_PIPE pipe);
/* 9: resets the device. */
PIPELINK_API BOOL Uusbd_ResetDevice(int slot);
/* 10: reads the 18-byte device descriptor. */
PIPELINK_API BOOL Uusbd_GetDeviceDescriptor(int slot, void* buffer18);
/* 11: reads at most `length` bytes of the configuration descriptor. */
PIPELINK_API BOOL Uusbd_GetConfigurationDescriptor(int slot, void* buffer, uint16_t length);
/* 12: GET_STATUS of an endpoint. */
PIPELINK_API BOOL Uusbd_GetStatusEndpoint(int slot, uint16_t endpoint, uint16_t* status);
/* 13: vendor request OUT to interface 0, request 0, value 0, index 0. */
PIPELINK_API BOOL Uusbd_SendData(int slot, uint16_t length, const void* buffer);
/* 14: vendor request IN from interface 0, request 0, value 0, index 0;
 * reports success only, never the number of bytes received. */
PIPELINK_API BOOL Uusbd_ReceiveData(int slot, uint16_t length, void* buffer);
/* 15: sets the device's receive time-out (pipe reads), in milliseconds. */
PIPELINK_API BOOL Uusbd_ReceiveTimeOut(int slot, uint32_t milliseconds);

/* Pipe handles are not file handles here: they are closed, read and written
 * through these. `moved` (may be NULL) receives the number of bytes moved,
 * so that the caller can compare it with the count it asked for. A write of
 * 0 bytes sends a zero-length packet. */
PIPELINK_API BOOL Uusbd_ClosePipe(UUSBD_PIPE pipe);
PIPELINK_API BOOL Uusbd_ReadPipe(UUSBD_PIPE pipe, void* buffer, uint32_t length, uint32_t* moved);
PIPELINK_API BOOL Uusbd_WritePipe(UUSBD_PIPE pipe, const void* data, uint32_t length,
                                  uint32_t* moved);

#ifdef __cplusplus
}
#endif

#endif /* PIPELINK_H */
