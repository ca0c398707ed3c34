#pragma once

#include "gui.h"

class QLabel;

namespace shell {

// A label showing catalogue text. One that follows its text grows and shrinks with it.
class LabelCaption : public catalogue::Caption
{
public:
    enum class Width { Fixed, FollowsText };

    LabelCaption(QLabel& label, Width width);

    void setText(std::string_view text) override;

private:
    QLabel& m_label;
    Width m_width;
};

}
