#pragma once
// A command dialog as the user meets it against the emulated programmer:
// the real document and link of the device bed (a fixture device set up by
// the initial setting), the dialogs' message boxes and beeps recorded, and
// helpers to type into a field and press a button.
#include <QAbstractButton>
#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "device/DeviceTestFiles.h"
#include "operations/DeviceTestBed.h"
#include "ui/AppDocument.h"
#include "ui/Messages.h"
#include "ui/dialogs/CommandDlg.h"

namespace ramtest {

using device_test::DeviceBed;
using device_test::FixtureDevice;
using device_test::kKF8A100;
using device_test::kKF8B200;

class DialogBed {
 public:
  explicit DialogBed(const FixtureDevice& device = kKF8A100) : bed(device) {
    ui::SetMessageBoxHandler([this](const std::string& text, const std::string& caption,
                                    MessageIcon) { boxes.push_back(caption + text); });
    ui::SetBeepHandler([this] { ++beeps; });
    ui::SetDocument(&bed.doc);
  }
  ~DialogBed() {
    ui::SetDocument(nullptr);
    ui::SetMessageBoxHandler({});
    ui::SetBeepHandler({});
  }

  bool Start() { return bed.Start(); }
  CWinKVZDoc& Doc() { return bed.doc; }
  CMcuDevice& Record() { return bed.Record(); }

  template <class T = QWidget>
  static T* Find(QWidget* dialog, int id) {
    return qobject_cast<T*>(ui::FindControl(dialog, id));
  }
  // The field's text replaced by typing.
  static void Type(QWidget* dialog, int id, const std::string& text) {
    auto* edit = Find<QLineEdit>(dialog, id);
    ASSERT_NE(nullptr, edit) << id;
    edit->setFocus();
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Delete);
    QTest::keyClicks(edit, QString::fromStdString(text));
  }
  static std::string TextOf(QWidget* dialog, int id) {
    auto* edit = Find<QLineEdit>(dialog, id);
    return edit ? edit->text().toStdString() : "<no field>";
  }
  static void Click(QWidget* dialog, int id) {
    auto* button = Find<QAbstractButton>(dialog, id);
    ASSERT_NE(nullptr, button) << id;
    // A check box or radio takes clicks on its indicator and text only.
    const bool box = button->isCheckable() && !qobject_cast<QPushButton*>(button);
    const QPoint at = box ? QPoint(8, button->height() / 2) : button->rect().center();
    QTest::mouseClick(button, Qt::LeftButton, {}, at);
  }
  static bool Checked(QWidget* dialog, int id) {
    auto* button = Find<QAbstractButton>(dialog, id);
    return button && button->isChecked();
  }
  static bool Enabled(QWidget* dialog, int id) {
    QWidget* widget = ui::FindControl(dialog, id);
    return widget && widget->isEnabled();
  }

  // A download or upload makes the program folder (the bed's temporary
  // folder) current; the folder of before comes back with the bed.
  devtest::ScopedCurrentDir currentDir{std::filesystem::current_path().string()};
  DeviceBed bed;
  std::vector<std::string> boxes;  // caption and text
  int beeps = 0;
};

}  // namespace ramtest
