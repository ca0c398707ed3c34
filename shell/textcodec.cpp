#include "textcodec.h"

#include <QStringDecoder>
#include <QStringEncoder>

namespace shell {

namespace {
constexpr auto kLegacyCodePage = "windows-1250";
}

QString DisplayText(std::string_view bytes)
{
    // Opening a decoder costs far more than decoding a name, and the list decodes thousands;
    // the window lives on one thread, so one decoder of each kind serves them all. The legacy
    // one is opened at its first use: it loads the ICU converter tables, which a start-up with
    // plain text (the application title) need not wait for.
    static QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QByteArrayView view(bytes.data(), static_cast<qsizetype>(bytes.size()));
    utf8.resetState();
    QString text = utf8(view);
    if (!utf8.hasError())
        return text;
    static QStringDecoder legacy(kLegacyCodePage, QStringDecoder::Flag::Stateless);
    legacy.resetState();
    return legacy(view);
}

std::optional<std::string> Windows1250Form(const QString& typed)
{
    QStringEncoder legacy(kLegacyCodePage);
    const QByteArray bytes
        = legacy(QString::fromStdString(catalogue::WithCedillas(typed.toUtf8().toStdString())));
    if (legacy.hasError())
        return std::nullopt;
    return bytes.toStdString();
}

catalogue::SearchText CatalogueSearchText(const QString& text)
{
    return catalogue::SearchTextFrom(text.toUtf8().toStdString(), Windows1250Form(text));
}

}
