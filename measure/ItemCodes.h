// Numeric item codes: list names, command keywords, returned header names, units and store slots.
#pragma once

#include <optional>
#include <string>
#include <string_view>

// Model class 1: codes 0-28, no element.
inline constexpr int kClass1ItemCount = 29;
// Model classes 2-4: function indexes 0-41; classes 3-4 add 1000 x element part.
inline constexpr int kFunctionCount = 42;
// Value store sizes: class 1 by code, classes 2-4 by slot (entry = code or slot + 1).
inline constexpr int kItemStoreSize = 35;
inline constexpr int kItemStoreSize2 = 201;

// Class 1 codes the rest of the program refers to by meaning.
inline constexpr int kCodeU = 0;
inline constexpr int kCodeI = 3;
inline constexpr int kCodeLamb = 11;
inline constexpr int kCodePhi = 14;
inline constexpr int kCodeUThd = 17;
inline constexpr int kCodeIThd = 18;
inline constexpr int kCodeTime = 19;
inline constexpr int kCodeURan = 26;
inline constexpr int kCodeIRan = 27;
inline constexpr int kCodeWarn = 28;

// Function indexes of classes 2-4.
inline constexpr int kFuncU = 0;
inline constexpr int kFuncI = 8;
inline constexpr int kFuncP = 16;
inline constexpr int kFuncLamb = 21;
inline constexpr int kFuncPhi = 24;
inline constexpr int kFuncUThd = 27;
inline constexpr int kFuncIThd = 28;
inline constexpr int kFuncMath = 30;
inline constexpr int kFuncTime = 31;
inline constexpr int kFuncURan = 38;
inline constexpr int kFuncIRan = 39;
inline constexpr int kFuncWarn = 40;
inline constexpr int kFuncEffi = 41;

// Element parts of classes 3-4: 0 = "1", 1 = "2", 2 = "3", 3 = the sum "SIGMA".
inline constexpr int kElementSigma = 3;
// `ListItemElements` entry of a row that has no element.
inline constexpr int kNoElement = 5;

// --- Table A (class 1)
// --------------------------------------------------------------------------------------- List name of a
// class 1 code; code 0 and 3 read "Vdc"/"Idc" in DC mode, "Vrms"/"Irms" otherwise. Empty for code 28 (WARN is
// no list item) and for codes outside the table.
std::string_view ListNameClass1(int code, bool dcMode = false);
std::string_view KeywordClass1(int code);
std::string_view HeaderClass1(int code);
std::string_view UnitClass1(int code);

// --- Table B (classes 2-4, by function index)
// ------------------------------------------------------------------ List name of a function; empty for 40
// (WARN) and outside the table. Index 41 "EFFi" exists on classes 3-4.
std::string_view ListNameOfFunction(int function);
std::string_view KeywordOfFunction(int function);
// Header base; index 0 and 8 depend on the measurement mode (0 DC, 1 AC, 2 AC+DC, 3 V-MEAN).
std::string_view HeaderBaseOfFunction(int function, int measureMode);
// Unit; IRAN reads "V" while the current input is an external sensor (1 or 2).
std::string_view UnitOfFunction(int function, int currentInput = 0);

// --- Code arithmetic
// ----------------------------------------------------------------------------------------- Element part of a
// class 3-4 code (0-3); -1 for a code outside 0-3999.
int ItemElementPart(int code);
// Function index of a class 2-4 code (code less its thousands); -1 for a code outside 0-3999.
int ItemFunctionIndex(int code);
// Store slot: class 1 and 2 the code itself, classes 3-4 50 x part + function; -1 when out of range.
int ItemSlot(int modelClass, int code);
// Index into a value store table (slot + 1); -1 when the code has no entry.
int ItemStoreIndex(int modelClass, int code);
// Code of a function and element part (classes 3-4).
inline int ItemCodeOf(int function, int elementPart) { return elementPart * 1000 + function; }
// Element text of ":NUMERIC:ITEM": "1", "2", "3", "SIGMA" for parts 0-3.
std::string_view ElementCommandText(int elementPart);

// --- Per model class
// ------------------------------------------------------------------------------------------ Keyword sent
// with ":NUMERIC:ITEM" for a code of the model class.
std::string_view ItemKeyword(int modelClass, int code);
// Name the instrument returns in ":NUMERIC:HEADER?" for a code, with the element suffix;
// empty for a code outside the tables (it never verifies).
std::string ItemHeaderName(int modelClass, int code, int measureMode);
// Unit text of a code ("V", "A", "W", ...; empty when the item has none).
std::string_view ItemUnit(int modelClass, int code, int currentInput = 0);
// True for the WARN item of the model class.
bool IsWarnItem(int modelClass, int code);

// ":NUMERIC:ITEM<pos> <kw>[,<elem>]" for one list position.
std::string NumericItemCommand(int modelClass, int position, int code);
// ":NUMERIC:NUMBER <n>".
std::string NumericNumberCommand(int count);

// --- List rows
// ------------------------------------------------------------------------------------------------ Number of
// entries the function drop-down of the list grid offers: 28 (class 1), 40 (class 2), 41 (classes 3-4).
int ListNameCount(int modelClass);
// Code of a list row's item name (exact, case-sensitive); nothing when no table has the name.
// Class 1: Table A ("Vdc" and "Vrms" both 0, "Idc" and "Irms" both 3); class 2: Table B 0-39;
// classes 3-4: Table B 0-39 and "EFFi" 41 (the function index alone).
std::optional<int> CodeOfListName(int modelClass, std::string_view name);
// One row of the classes 3-4 list: updates the row's element entry and code from its two cells.
// Unknown element texts leave the element entry; an unknown function leaves the code.
void ListRowToCodeMulti(std::string_view functionCell, std::string_view elementCell, int& code,
                        int& elementEntry);
