#pragma once

#include <string_view>

class QLabel;

namespace shell {

// A label showing a value of the chosen row, catalogue text (its CD, its description). One that
// follows its text grows and shrinks with it.
class ValueLabel
{
public:
    enum class Width { Fixed, FollowsText };

    ValueLabel(QLabel& label, Width width);

    void setText(std::string_view text);

private:
    QLabel& m_label;
    Width m_width;
};

}
