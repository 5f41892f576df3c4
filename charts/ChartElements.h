// Which element each chart shows: the chosen element and the partner on the second chart pair.
#pragma once

inline constexpr int kChartElementCount = 3;

// The element of a chooser index (0-2 for elements 1-3); an index outside counts as element 1.
int ChartElementOf(int itemIndex);

// The element the second pair shows beside element e (0-2): the next one, after element 3 element 1.
// Model class 4 has no element 2, so it pairs element 1 with element 3 and element 3 with element 1.
int PartnerElement(int modelClass, int element);
