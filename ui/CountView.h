#pragma once
// The command count window's view (form 210): the counts of the selected
// device's Erase, Read, Blank, Program and Verify commands since the last
// reset and in total, Reset and Save of a text report. Its logic is
// CountReport.
#include <QWidget>
#include <map>
#include <string>

#include "ui/AppView.h"

class CWinKVZDoc;
class QLabel;
class QPushButton;

class CCountView : public QWidget, public IAppView {
  Q_OBJECT
 public:
  explicit CCountView(CWinKVZDoc& document, QWidget* parent = nullptr);

  ViewKind Kind() const override { return ViewKind::kCount; }
  QWidget* Widget() override { return this; }
  void OnInitialUpdate() override { ShowCounts(); }
  // Only HINT_COUNT_CHANGED refreshes the counts.
  void OnUpdate(int hint) override;

  void ShowCounts();
  // Button 1259: the counters since the last reset become 0 and are saved.
  void OnReset();
  // Button 1263: the report into a file the user chooses.
  void OnSave();

  // The text of field `id`; "" for an unknown id.
  std::string FieldText(int id) const;
  QPushButton* Button(int id) const;

 private:
  CWinKVZDoc& m_document;
  std::map<int, QLabel*> m_fields;
  std::map<int, QPushButton*> m_buttons;
};
