#include "valuelabel.h"

#include "accessibleroles.h"
#include "textcodec.h"

#include <QLabel>

namespace shell {

ValueLabel::ValueLabel(QLabel& label, Width width)
    : m_label(label)
    , m_width(width)
{
    // Catalogue text is shown as it is, never interpreted as markup.
    m_label.setTextFormat(Qt::PlainText);
}

void ValueLabel::setText(std::string_view text)
{
    const QString before = m_label.text();
    m_label.setText(DisplayText(text));
    AnnounceValueChange(m_label, before);
    if (m_width == Width::FollowsText)
        m_label.resize(m_label.sizeHint().width(), m_label.height());
}

}
