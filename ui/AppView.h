#pragma once
// The views of the document as the frames and the application handle them:
// each child window holds one view of one kind.
#include "platform/Types.h"
#include "ui/CommandTable.h"

class QWidget;

// The six window kinds, in the order of the application's templates.
enum class ViewKind { kMcu, kSerial, kLog, kMemory, kBatch, kCount };

class IAppView {
 public:
  virtual ~IAppView() = default;
  virtual ViewKind Kind() const = 0;
  virtual QWidget* Widget() = 0;
  // Once, when its frame has been created.
  virtual void OnInitialUpdate() {}
  // An update hint of the document.
  virtual void OnUpdate(int hint) { (void)hint; }
  // `closing` (its frame or the main window) is about to close: FALSE keeps
  // it open (unsaved text, or a run that has to end first).
  [[nodiscard]] virtual bool QueryClose(QWidget* closing) {
    (void)closing;
    return true;
  }
  // Its frame is going away.
  virtual void OnDestroyView() {}
  // Commands of the frame's own toolbar: handled (TRUE) or not, and their
  // state.
  virtual bool OnViewCommand(DWORD id) {
    (void)id;
    return false;
  }
  virtual CommandUiState ViewCommandState(DWORD id) const {
    (void)id;
    return {};
  }
};
