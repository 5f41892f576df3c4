// The names offered for a list row: the drop-down of the list grid's function and
// element columns and the function chooser of the enlarge view, per model class.
#pragma once

#include <string>
#include <string_view>
#include <vector>

// Function column of the list grid: class 1 codes 0-27 (codes 0 and 3 read "Vdc"/"Idc"
// in the DC mode, else "Vrms"/"Irms"), class 2 function indexes 0-39, classes 3-4 the same
// 40 and then "EFFi".
std::vector<std::string> ListFunctionNames(int modelClass, bool dcMode);

// Element column of the three- and two-element grid: "1", "2", "3", "SIGMA".
std::vector<std::string> ListElementNames();
// Element index of an element name of the grid (0-3); -1 for any other text.
int ListElementIndex(std::string_view name);

// Entries of the enlarge view's function chooser. Class 1: codes 0-18, then 19-27 only
// with screen sync off. Classes 2-4: 0-2, 3-7 (sync off), 8-10, 11-15 (sync off), 16-30,
// "EFFi" on classes 3-4, 31-39 (sync off).
std::vector<std::string> EnlargeChooserNames(int modelClass, bool dcMode, bool screenSync);

// Entries of the chooser's element group and the element name each writes into the grid.
std::vector<std::string> EnlargeElementEntries();
std::string_view EnlargeElementGridName(int elementIndex);
