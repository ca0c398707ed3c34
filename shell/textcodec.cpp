#include "textcodec.h"

#include "displaytext.h"

#include <QStringDecoder>
#include <QStringEncoder>

namespace shell {

namespace {

constexpr auto kLegacyCodePage = "windows-1250";

// What the user typed as a Windows-1250 catalogue would hold it (the comma-below letters with
// the cedilla), or nothing when some character has no place there.
std::optional<std::string> Windows1250Form(const QString& typed)
{
    QStringEncoder legacy(kLegacyCodePage);
    const QByteArray bytes
        = legacy(QString::fromStdString(catalogue::WithCedillas(typed.toUtf8().toStdString())));
    if (legacy.hasError())
        return std::nullopt;
    return bytes.toStdString();
}

}

QString DisplayText(std::string_view bytes)
{
    const QByteArrayView view(bytes.data(), static_cast<qsizetype>(bytes.size()));
    if (catalogue::DisplayEncoding(bytes) == catalogue::TextEncoding::Utf8)
        return QString::fromUtf8(view);
    // Opening a decoder costs far more than decoding a name, and the list decodes thousands;
    // the window lives on one thread, so one decoder serves them all. It is opened at its first
    // use: it loads the ICU converter tables, which a start-up with plain text (the application
    // title) need not wait for.
    static QStringDecoder legacy(kLegacyCodePage, QStringDecoder::Flag::Stateless);
    legacy.resetState();
    return legacy(view);
}

std::string CaseFolded(std::string_view bytes)
{
    return DisplayText(bytes).toCaseFolded().toStdString();
}

catalogue::SearchText CatalogueSearchText(const QString& text)
{
    return { text.toUtf8().toStdString(), Windows1250Form(text) };
}

}
