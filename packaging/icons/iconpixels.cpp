// Writes the window icon's sizes as C++ arrays of 32-bit ARGB pixels, so that the program
// carries its icon ready to hand to the window system: at start-up no image file is read, no
// decoder or image plugin loaded.
//
//   iconpixels OUTPUT.cpp IMAGE.png...

#include <QImage>

#include <cstdio>
#include <fstream>
#include <iomanip>
#include <vector>

int main(int argc, char* argv[])
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: iconpixels OUTPUT.cpp IMAGE.png...\n");
        return 2;
    }
    std::ofstream out(argv[1]);
    out << "// Made by iconpixels from the icon's drawing; not to be edited.\n"
           "#include \"windowiconpixels.h\"\n\nnamespace {\n"
        << std::hex << std::setfill('0');
    std::vector<int> sizes;
    for (int i = 2; i < argc; ++i) {
        const QImage image
            = QImage(QString::fromLocal8Bit(argv[i])).convertToFormat(QImage::Format_ARGB32);
        if (image.isNull() || image.width() != image.height()) {
            std::fprintf(stderr, "iconpixels: %s is no square image\n", argv[i]);
            return 1;
        }
        sizes.push_back(image.width());
        out << "const std::uint32_t pixels" << sizes.size() << "[] = {";
        for (int y = 0; y < image.height(); ++y) {
            const auto* row = reinterpret_cast<const std::uint32_t*>(image.constScanLine(y));
            for (int x = 0; x < image.width(); ++x)
                out << (x % 8 ? " " : "\n    ") << "0x" << std::setw(8) << row[x] << ",";
        }
        out << "\n};\n";
    }
    out << std::dec << "const WindowIconSize sizes[] = {\n";
    for (std::size_t i = 0; i < sizes.size(); ++i)
        out << "    { " << sizes[i] << ", pixels" << i + 1 << " },\n";
    out << "};\n}\n\nconst std::span<const WindowIconSize> WindowIconSizes { sizes };\n";
    out.close();
    return out ? 0 : 1;
}
