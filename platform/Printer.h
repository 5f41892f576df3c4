// The printer the program prints on (a real printer or a PDF file).
#pragma once

#include <QPrinter>

QPrinter& Printer();
