// The values of `IOType`: the link to the instrument that the connection panel chose.
#pragma once

inline constexpr int kIoRs232 = 1;
inline constexpr int kIoUsb = 2;
inline constexpr int kIoLan = 3;
inline constexpr int kIoGpib = 4;
