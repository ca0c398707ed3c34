#include "textcodec.h"

#include <QStringDecoder>
#include <QStringEncoder>

namespace shell {

namespace {
    constexpr auto kLegacyCodePage = "windows-1250";
}

QString DisplayText(std::string_view bytes)
{
    const QByteArrayView view(bytes.data(), static_cast<qsizetype>(bytes.size()));
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8(view);
    if (!utf8.hasError())
        return text;
    QStringDecoder legacy(kLegacyCodePage);
    return legacy(view);
}

std::string CatalogueBytes(const QString& text)
{
    QStringEncoder legacy(kLegacyCodePage);
    QByteArray bytes = legacy(text);
    if (legacy.hasError())
        bytes = text.toUtf8();
    return bytes.toStdString();
}

}
