// Draws the pictures of the integration display (the element marks beside the
// integrated values) as 24-bit bitmaps into the folder given on the command line.
#include <array>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace {

// Builds small pictures in memory and writes each one as a bitmap file. For each of four marks,
// main draws a lime mark in a lime frame and a black mark on a lime tag, then saves both. Drawing
// goes through Picture::Set, which does the bounds check, and Save turns the finished pixels into
// the file's bytes. The sizes here fix both the layout and the file headers.
constexpr int kWidth = 28;
constexpr int kHeight = 24;
constexpr int kGlyphColumns = 5;
constexpr int kGlyphRows = 7;
constexpr int kGlyphScale = 2;

struct Rgb {
    uint8_t R, G, B;
};

// The display's colours: lime marks on the black value panel.
constexpr Rgb kBlack{0, 0, 0};
constexpr Rgb kLime{0, 255, 0};

using Glyph = std::array<const char*, kGlyphRows>;

// The element marks, 5 by 7 dots.
constexpr Glyph kOne{"..#..", ".##..", "..#..", "..#..", "..#..", "..#..", ".###."};
// Each string is one row from the top, and '#' is a dot to draw. Rows must be kGlyphColumns
// characters long, since Mark reads that many from each.
constexpr Glyph kTwo{".###.", "#...#", "....#", "...#.", "..#..", ".#...", "#####"};
constexpr Glyph kThree{"####.", "....#", "....#", ".###.", "....#", "....#", "####."};
constexpr Glyph kSigma{"#####", ".#...", "..#..", "...#.", "..#..", ".#...", "#####"};

class Picture
{
public:
    // Every pixel starts black, so the framed picture needs only its lime parts drawn.
    Picture() : m_pixels(kWidth * kHeight, kBlack) {}

    void Set(int x, int y, Rgb colour)
    {
        // Pixels outside the picture are dropped. Without the test on x, x = 28 in row 0 would
        // land on the first pixel of row 1.
        if (x >= 0 && x < kWidth && y >= 0 && y < kHeight)
            m_pixels[static_cast<size_t>(y * kWidth + x)] = colour;
    }

    // Right and bottom are included, so Fill(2, 1, 25, 22) covers 24 by 22 pixels.
    void Fill(int left, int top, int right, int bottom, Rgb colour)
    {
        for (int y = top; y <= bottom; ++y)
            for (int x = left; x <= right; ++x)
                Set(x, y, colour);
    }

    void Outline(int left, int top, int right, int bottom, Rgb colour)
    {
        for (int x = left; x <= right; ++x) {
            Set(x, top, colour);
            Set(x, bottom, colour);
        }
        for (int y = top; y <= bottom; ++y) {
            Set(left, y, colour);
            Set(right, y, colour);
        }
    }

    // The glyph centred, each dot a square of kGlyphScale pixels.
    void Mark(const Glyph& glyph, Rgb colour)
    {
        // The scaled glyph is 10 by 14 pixels, which gives left = 9 and top = 5. The dot at row 0,
        // column 2 then fills x 13 to 14 and y 5 to 6.
        const int left = (kWidth - kGlyphColumns * kGlyphScale) / 2;
        const int top = (kHeight - kGlyphRows * kGlyphScale) / 2;
        for (int row = 0; row < kGlyphRows; ++row)
            for (int column = 0; column < kGlyphColumns; ++column)
                if (glyph[static_cast<size_t>(row)][column] == '#')
                    Fill(left + column * kGlyphScale, top + row * kGlyphScale,
                         left + (column + 1) * kGlyphScale - 1, top + (row + 1) * kGlyphScale - 1, colour);
    }

    // An uncompressed 24-bit bitmap file, rows bottom up.
    bool Save(const std::string& path) const
    {
        // Bitmap rows are padded to a multiple of 4 bytes. A width of 28 takes 84 bytes and needs
        // no padding; a width of 29 would take 87 and be padded to 88.
        const int rowBytes = (kWidth * 3 + 3) / 4 * 4;
        const uint32_t dataBytes = static_cast<uint32_t>(rowBytes * kHeight);
        std::vector<uint8_t> file;
        // Numbers go low byte first, as the format requires whatever the machine's own byte order.
        auto put16 = [&file](uint32_t v) {
            file.push_back(static_cast<uint8_t>(v));
            file.push_back(static_cast<uint8_t>(v >> 8));
        };
        auto put32 = [&put16](uint32_t v) {
            put16(v & 0xFFFF);
            put16(v >> 16);
        };
        file.push_back('B');
        file.push_back('M');
        // The whole file: a 14-byte file header, a 40-byte picture header and 84 * 24 = 2016 bytes
        // of pixels, 2070 in all.
        put32(14 + 40 + dataBytes);
        put32(0);
        // The pixels start right after the two headers, as there is no colour table.
        put32(14 + 40);
        put32(40);
        put32(kWidth);
        // A positive height means the bottom row comes first, which the loop over y below must
        // match.
        put32(kHeight);
        put16(1);
        put16(24);
        put32(0); // no compression
        put32(dataBytes);
        put32(3780); // 96 dpi
        put32(3780);
        put32(0);
        put32(0);
        for (int y = kHeight - 1; y >= 0; --y) {
            for (int x = 0; x < kWidth; ++x) {
                const Rgb& p = m_pixels[static_cast<size_t>(y * kWidth + x)];
                // The format stores blue, green, red, not the order of Rgb.
                file.push_back(p.B);
                file.push_back(p.G);
                file.push_back(p.R);
            }
            for (int pad = kWidth * 3; pad < rowBytes; ++pad)
                file.push_back(0);
        }
        // Binary mode keeps a pixel byte equal to a newline from being expanded on platforms that
        // translate text.
        FILE* out = std::fopen(path.c_str(), "wb");
        if (out == nullptr)
            return false;
        const bool written = std::fwrite(file.data(), 1, file.size(), out) == file.size();
        // Closing comes first in the test so that the file is closed even after a short write. It
        // also flushes, so a failure here means the data may not have been written.
        return std::fclose(out) == 0 && written;
    }

private:
    std::vector<Rgb> m_pixels;
};

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s FOLDER\n", argv[0]);
        return 2;
    }
    // The folder must already exist, as opening a file does not create it.
    const std::string folder = std::string(argv[1]) + "/";
    struct Element {
        const char* Suffix;
        const Glyph* Mark;
    };
    const Element elements[] = {{"1", &kOne}, {"2", &kTwo}, {"3", &kThree}, {"Sigma", &kSigma}};
    for (const Element& element : elements) {
        // Beside the integrated value: the mark in a frame.
        Picture framed;
        framed.Outline(1, 0, kWidth - 2, kHeight - 1, kLime);
        framed.Mark(*element.Mark, kLime);
        // Beside its positive and negative parts: the mark on a lime tag.
        Picture tagged;
        // The tag leaves a black margin of two pixels at the sides and one above and below.
        tagged.Fill(2, 1, kWidth - 3, kHeight - 2, kLime);
        tagged.Mark(*element.Mark, kBlack);
        const std::string framedPath = folder + "IntegDisplayElem" + element.Suffix + ".bmp";
        const std::string taggedPath = folder + "IntegDisplay1Elem" + element.Suffix + ".bmp";
        // The first failure ends the run, leaving the pictures already written in place.
        if (!framed.Save(framedPath) || !tagged.Save(taggedPath)) {
            std::fprintf(stderr, "cannot write the pictures into %s\n", folder.c_str());
            return 1;
        }
    }
    return 0;
}
