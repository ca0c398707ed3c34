// Writes a large synthetic catalogue: realistic field lengths, many duplicate names, CR LF line
// ends and a sprinkling of Windows-1250 letters. The same arguments always give the same file.
//
//   generate_catalogue OUT LINES

#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

namespace {

// Literals are split after a hex escape because it takes in every hex digit that follows: "\xBAa"
// would be one escape, not two characters.
const char* const kSyllables[] = { "ra", "to", "mi", "ne", "ca", "lu", "pro", "ed", "it", "or",
    "ve", "si", "an", "te", "co", "da", "ma", "ri", "su", "ba",
    "\xBA"
    "a",
    "\xE3"
    "n",
    "\xFE"
    "i" };
const char* const kWords[] = { "program", "pentru", "fisiere", "imagini", "texte", "retea", "sunet",
    "video", "joc", "copii", "calcul", "sistem", "disc", "arhive", "posta", "web", "rapid",
    "simplu", "gratuit", "complet", "cu", "si", "de", "in",
    "\xBA"
    "coal\xE3",
    "\xEEnv\xE3\xFE"
    "are" };
const char* const kCategories[] = { "Utilitare", "Grafica", "Internet", "Jocuri", "Educatie",
    "Multimedia", "Programare", "Birou", "Sistem", "Securitate" };

// N is deduced from the array, so a table can grow without a change here.
template <std::size_t N> const char* pick(std::mt19937_64& random, const char* const (&from)[N])
{
    return from[random() % N];
}

std::string makeName(std::mt19937_64& random)
{
    std::string name;
    // Two to six syllables.
    const int syllables = 2 + static_cast<int>(random() % 5);
    for (int i = 0; i < syllables; ++i)
        name += pick(random, kSyllables);
    // Only ASCII letters are raised, 'r' (114) to 'R' (82); a name starting with a byte such as
    // 0xBA keeps it.
    name[0] = static_cast<char>(name[0] >= 'a' && name[0] <= 'z' ? name[0] - 32 : name[0]);
    if (random() % 3 == 0)
        name += " " + std::to_string(random() % 2004);
    return name;
}

}

int main(int argc, char* argv[])
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s OUT LINES\n", argv[0]);
        return 2;
    }
    const long lines = std::atol(argv[2]);
    // Binary mode keeps the line ends exactly as written below.
    std::FILE* out = std::fopen(argv[1], "wb");
    if (!out) {
        std::perror(argv[1]);
        return 1;
    }
    // A fixed seed and one generator for all draws: adding, dropping or moving a draw changes
    // everything generated after it.
    std::mt19937_64 random(20011203);
    // A limited pool of names, so that many lines share a name as real catalogues do.
    std::vector<std::string> names(std::max(1L, lines / 20));
    for (auto& name : names)
        name = makeName(random);

    std::string line;
    for (long i = 0; i < lines; ++i) {
        // The text takes nine characters and a terminator, as in "[03/1999]".
        char cd[16];
        std::snprintf(cd, sizeof cd, "[%02d/%04d]", static_cast<int>(1 + random() % 12),
            static_cast<int>(1997 + random() % 8));
        line = cd;
        line += pick(random, kCategories);
        line += '\t';
        // The pool has at least one name, so the modulo never divides by zero; 10000 lines draw
        // from 500 names, about 20 lines each.
        line += names[random() % names.size()];
        line += '\t';
        // Four to twelve words.
        const int words = 4 + static_cast<int>(random() % 9);
        for (int w = 0; w < words; ++w) {
            if (w)
                line += ' ';
            line += pick(random, kWords);
        }
        // A finished line is code and category with nothing between them, then name, description
        // and ";", each after a tab.
        line += "\t;\r\n";
        std::fwrite(line.data(), 1, line.size(), out);
    }
    // Closing flushes what is still buffered, so a failure there gives exit code 1.
    return std::fclose(out) == 0 ? 0 : 1;
}
