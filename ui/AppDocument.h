#pragma once
// The application's one document, as the windows and dialogs reach it.
class CWinKVZDoc;

namespace ui {

// nullptr while the application has no document.
CWinKVZDoc* GetDocument();
// The application sets it when it creates the document and clears it when
// it deletes it; tests set their own.
void SetDocument(CWinKVZDoc* document);

}  // namespace ui
