// Checks of what a person sees and reaches, over any widget tree: controls that
// overlap, stick out of their parent or cut their texts at the program's font, and
// what a screen reader gets through Qt's accessibility interface. They walk the
// tree, so every page, panel and dialog built later is checked too: the window
// tests in tests/app run them over the whole window of every model class layout,
// and a page needs no test of its own to be checked. Each fault is one line naming
// the controls and their rectangles.
#pragma once

#include <functional>
#include <string>
#include <vector>

class QColor;
class QWidget;

using Faults = std::vector<std::string>;

// The layout of the tree under `root` as it is shown now: visible sibling controls
// do not overlap (twins stacked on one place pass while only one of them is
// visible; pop-up panels may lie over the page), each control lies inside its
// parent and off its group box's caption, and every caption, item and cell text
// fits its control at the control's font.
Faults LayoutFaults(QWidget* root);

// Every text shown under `root` reads against what lies behind it: captions, items, edit and
// combo texts, button texts, panel captions and grid cells stand at a contrast of 4.5:1 at least
// (the relative luminance ratio of the accessibility guidelines), in the state each control is
// in now, enabled or not.
Faults ContrastFaults(QWidget* root);

// What the accessibility interface reports for every control under `root`, shown
// or not: no name is an object name, a label's name is its text, a group's name is its
// caption, a pop-up panel's name is its title (its caption or the label along its top), a
// container without a caption does not read the caption of the group it lies in, radio items are
// radio buttons, every edit, combo box and spin box has a label relation, the
// status bar reads its text.
Faults AccessibilityFaults(QWidget* root);

// Every enabled radio group, check box and check group under `root`: toggling an
// item through the accessibility interface runs its handler once; a program change
// of a radio group or check group item runs none. The program's handlers are set
// aside meanwhile and restored.
Faults AccessibleToggleFaults(QWidget* root);

// Every shown tab strip under `root` as a person meets it: its shown tabs stand side by side
// in their order, and a click on each tab shows its page. The page controls' handlers are set
// aside meanwhile, and the pages shown before are shown again.
Faults TabStripFaults(QWidget* root);

// What a person reaches with the keyboard on the page in front of `window`: Tab, and Shift+Tab
// the other way, go through every shown control that takes the focus (by a click or by Tab)
// and round again, never staying on one control; and from a panel or group box that holds the
// focus (where a handler put it) Tab and Shift+Tab lead on to such a control. The focus is
// left where it was.
Faults FocusChainFaults(QWidget* window);

// Runs `check` on `window` with every page a person can reach shown in turn, then
// once more with each hidden pop-up panel shown, and returns each fault once,
// prefixed with where it was first seen.
Faults CheckEveryPage(QWidget* window, const std::function<Faults(QWidget*)>& check);

// The contrast of two colours as the accessibility guidelines measure it, from 1 to 21.
double ContrastOf(const QColor& a, const QColor& b);

// The faults as a list for a failure message.
std::string FaultText(const Faults& faults);
