// Many searches, selections and sorts in a row against a catalogue that changes under the
// window: nothing may crash, and resident memory may not keep growing.
// SOAK_ROUNDS sets the number of rounds (10000 unless told).

#include "files.h"
#include "korvexremote.h"
#include "listbox.h"
#include "recordingdialogs.h"
#include "tempdir.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <fstream>
#include <random>
#include <unistd.h>

namespace {

// The second field of statm counts resident pages, so it is multiplied by the page size in KiB:
// 500 pages of 4096 bytes give 2000. A failed read leaves both counts at zero and returns 0.
long residentKiB()
{
    std::ifstream statm("/proc/self/statm");
    long pages = 0, resident = 0;
    statm >> pages >> resident;
    return resident * (::sysconf(_SC_PAGESIZE) / 1024);
}

// Builds 0 to 299 tab-separated lines, so a round can also meet an empty file. The month runs from
// 1 to 13, which puts one value outside the calendar, and a name is digits alone when the empty
// entry is drawn.
std::string randomCatalogue(std::mt19937& random)
{
    const char* names[] = { "Editor", "edit32", "Viewer",
        "\xBA"
        "coala",
        "Calc", "Zip", "" };
    std::string catalogue;
    for (int i = static_cast<int>(random() % 300); i > 0; --i) {
        catalogue += "[" + std::to_string(1 + random() % 13) + "/2001]Util\t";
        catalogue += names[random() % std::size(names)] + std::to_string(random() % 50);
        catalogue += "\tdescriere " + std::to_string(random()) + "\t;\r\n";
        if (random() % 500 == 0)
            catalogue += "\r\n"; // an early end of the data now and then
    }
    return catalogue;
}

}

class SoakTest : public QObject
{
    Q_OBJECT
private slots:
    void manyRoundsKeepMemoryFlat();
};

void SoakTest::manyRoundsKeepMemoryFlat()
{
    const int rounds = qEnvironmentVariableIsSet("SOAK_ROUNDS")
        ? qEnvironmentVariableIntValue("SOAK_ROUNDS")
        : 10000;
    TempDir dir;
    platform::Files files;
    RecordingDialogs dialogs("remote");
    shell::TMainRemote window(files, dir.file("lista.dat"), dialogs);
    window.show();
    auto* edit = window.findChild<QLineEdit*>("TextCaut");
    auto* list = window.findChild<shell::ListBox*>("ListaProg");
    auto* sort = window.findChild<QPushButton*>("btnSortare");
    const char* texts[] = { "e", "edit", "EDIT", "\xBA", "zzz", "", "calc" };

    // The fixed seed repeats the same draws on each run, so a failing round can be reached again.
    std::mt19937 random(4242);
    long settled = 0;
    for (int round = 0; round < rounds; ++round) {
        // The file is replaced while the same window stays open from the round before.
        dir.write("lista.dat", randomCatalogue(random));
        edit->setText(QString::fromLatin1(texts[random() % std::size(texts)]));
        QTest::keyClick(edit, Qt::Key_Return);
        for (int step = static_cast<int>(random() % 4); step > 0; --step)
            QTest::keyClick(list, random() % 2 ? Qt::Key_Down : Qt::Key_End);
        if (random() % 2)
            sort->click();
        if (random() % 3 == 0)
            QTest::keyClicks(list, "ed");
        // Recorded message boxes would otherwise pile up over the rounds and count as memory
        // growth.
        dialogs.shown.clear();
        // Warm-up allocations stay out of the measure: with 10000 rounds the baseline is taken at
        // the end of round 1000, and with one to nine rounds at the end of round 0.
        if (round == rounds / 10)
            settled = residentKiB();
    }
    const long grown = residentKiB() - settled;
    qInfo("%d rounds; resident memory grew by %ld KiB after the first tenth", rounds, grown);
#if defined(__SANITIZE_ADDRESS__)
    // AddressSanitizer keeps freed memory in quarantine on purpose; LeakSanitizer checks leaks.
    qInfo("resident memory bound not checked under AddressSanitizer");
#else
    QVERIFY2(grown < 8 * 1024, qPrintable(QString("grew by %1 KiB").arg(grown)));
#endif
}

QTEST_MAIN(SoakTest)
#include "soak_test.moc"
