#pragma once

#include <string_view>

class QLabel;

namespace shell {

// A label showing catalogue text. One that follows its text grows and shrinks with it.
class LabelCaption
{
public:
    enum class Width { Fixed, FollowsText };

    LabelCaption(QLabel& label, Width width);

    void setText(std::string_view text);

private:
    QLabel& m_label;
    Width m_width;
};

}
