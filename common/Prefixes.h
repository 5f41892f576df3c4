// Powers of ten of the metric prefix letters in the instrument's value texts.
#pragma once

// 3 for "k" up to 24 for "Y", -3 for "m" down to -12 for "p"; 0 for any other letter.
int PrefixPower(char c);
