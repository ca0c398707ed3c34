/*
 * Gives Qt's accessibility layer its own roles for some widgets and a text interface for value
 * labels. InstallAccessibleRoles registers a factory, which Qt calls with a class name and an
 * object when it needs an interface; null leaves the choice to others. MarkAsValueLabel sets the
 * property by which the factory knows a value label, so it must run before Qt first asks about
 * that label, as Qt caches the interface it gets. AnnounceValueChange then reports each new text.
 */
#include "accessibleroles.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QLabel>

namespace shell {

namespace {

constexpr char kValueLabel[] = "valueLabel";

// A value label as assistive technology reads it: its fixed name, and its text through the text
// interface, which has no caret or selection to offer.
class AccessibleValueLabel : public QAccessibleWidget, public QAccessibleTextInterface
{
public:
    explicit AccessibleValueLabel(QLabel* label)
        : QAccessibleWidget(label, QAccessible::StaticText)
    {
    }

    // Qt reaches the text functions through this pointer. The cast to the second base is needed
    // because that base lies at another address than the object's first one, and void* loses the
    // type.
    void* interface_cast(QAccessible::InterfaceType type) override
    {
        if (type == QAccessible::TextInterface)
            return static_cast<QAccessibleTextInterface*>(this);
        return QAccessibleWidget::interface_cast(type);
    }

    using QAccessibleWidget::text;
    // The end offset is exclusive: 0 to 4 of "12.5 MB" gives "12.5".
    QString text(int startOffset, int endOffset) const override
    {
        return shown().mid(startOffset, endOffset - startOffset);
    }
    int characterCount() const override { return static_cast<int>(shown().size()); }
    void selection(int, int* startOffset, int* endOffset) const override
    {
        *startOffset = *endOffset = 0;
    }
    int selectionCount() const override { return 0; }
    void addSelection(int, int) override { }
    void removeSelection(int) override { }
    void setSelection(int, int, int) override { }
    int cursorPosition() const override { return 0; }
    void setCursorPosition(int) override { }
    QRect characterRect(int) const override { return {}; }
    int offsetAtPoint(const QPoint&) const override { return -1; }
    void scrollToSubstring(int, int) override { }
    // The whole text is reported as one run without attributes.
    QString attributes(int, int* startOffset, int* endOffset) const override
    {
        *startOffset = 0;
        *endOffset = characterCount();
        return {};
    }

private:
    // Read from the label at each call, so no copy can go stale; the cast holds because the
    // constructor takes only a QLabel.
    QString shown() const { return static_cast<const QLabel*>(widget())->text(); }
};

// Asked for each class of an object from the most derived one up, before Qt's own factory.
QAccessibleInterface* accessibleWithRole(const QString& className, QObject* object)
{
    if (!object || !object->isWidgetType())
        return nullptr;
    auto* widget = static_cast<QWidget*>(object);
    // An unmarked label gets null here and is left to Qt's own factory.
    if (className == QLatin1String("QLabel") && widget->property(kValueLabel).toBool())
        return new AccessibleValueLabel(static_cast<QLabel*>(widget));
    if (className == QLatin1String("QFrame"))
        return new QAccessibleWidget(widget, QAccessible::Pane);
    // A plain QWidget inside a window is not given the window role.
    if (className == QLatin1String("QWidget") && widget->isWindow())
        return new QAccessibleWidget(widget, QAccessible::Window);
    return nullptr;
}

}

void InstallAccessibleRoles()
{
    // The static's initialiser runs once, so repeated calls add no second factory. Qt asks the
    // factory installed last first.
    static const bool installed = (QAccessible::installFactory(accessibleWithRole), true);
    (void)installed;
}

void MarkAsValueLabel(QLabel& label, const QString& name)
{
    label.setProperty(kValueLabel, true);
    label.setAccessibleName(name);
}

// Call this after setting the new text: the label's present text is sent as the inserted part and
// before as the removed part, both at offset 0, so the whole text counts as replaced.
void AnnounceValueChange(QLabel& label, const QString& before)
{
    QAccessibleTextUpdateEvent event(&label, 0, before, label.text());
    QAccessible::updateAccessibility(&event);
}

}
