#pragma once
// Sizing of the small report lists of the dialogs (a QTreeWidget without
// tree lines): every column as wide as its widest text, and the list as tall
// as a number of whole rows, so that the layout gives it the room its texts
// need in any font.
class QComboBox;
class QTreeWidget;

namespace ui {

// Widens each column to its texts and its title (never narrower than
// `minimumColumnWidth`) and sets the list's minimum width to show them all.
void FitColumns(QTreeWidget* list, int minimumColumnWidth);

// Makes the list exactly as tall as its header and `rows` whole rows, and
// scrolls it by whole rows.
void FitRows(QTreeWidget* list, int rows);

// Gives the combo box the width its widest item needs (the whole advance of
// its text, blanks included), now. Call it after every change of the items.
// Unlike the combo box's own sizing to its contents, nothing is deferred: the
// box never resizes itself later outside the layout.
void FitComboWidth(QComboBox* combo);

}  // namespace ui
