#include "ui/AppDocument.h"

namespace ui {
namespace {
CWinKVZDoc* g_document = nullptr;
}

CWinKVZDoc* GetDocument() { return g_document; }
void SetDocument(CWinKVZDoc* document) { g_document = document; }

}  // namespace ui
