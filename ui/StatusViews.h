#pragma once
// The device status view (form 1000) and the Com I/F status view (form
// 1001): small read-only forms. Their texts come from StatusTexts; these
// widgets only show them. The value fields carry their control ids.
#include <QWidget>
#include <map>
#include <string>

#include "ui/AppView.h"

class CWinKVZDoc;
class QLabel;

// A form of label and value rows; the values are found by control id.
class CStatusForm : public QWidget {
  Q_OBJECT
 public:
  explicit CStatusForm(QWidget* parent = nullptr);
  // The text of value (or label) control `id`; "" for an unknown id.
  std::string ControlText(int id) const;

 protected:
  // A row: a fixed label, or a label control of its own (labelId not 0).
  void AddRow(const char* label, int valueId, int labelId = 0);
  void SetControlText(int id, const std::string& text);

 private:
  std::map<int, QLabel*> m_controls;
  int m_rows = 0;
};

class CMCUView : public CStatusForm, public IAppView {
  Q_OBJECT
 public:
  explicit CMCUView(CWinKVZDoc& document, QWidget* parent = nullptr);

  ViewKind Kind() const override { return ViewKind::kMcu; }
  QWidget* Widget() override { return this; }
  void OnInitialUpdate() override { Fill(); }
  void OnUpdate(int hint) override;
  void Fill();

 private:
  CWinKVZDoc& m_document;
};

class CSerialView : public CStatusForm, public IAppView {
  Q_OBJECT
 public:
  explicit CSerialView(CWinKVZDoc& document, QWidget* parent = nullptr);

  ViewKind Kind() const override { return ViewKind::kSerial; }
  QWidget* Widget() override { return this; }
  // Filled once, when the window opens.
  void OnInitialUpdate() override { Fill(); }
  void Fill();

 private:
  CWinKVZDoc& m_document;
};
