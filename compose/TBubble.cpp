#include "compose/TBubble.h"

TBubble::TBubble(QWidget* parent)
    : TemplateForm(parent,
                   Texts{QStringLiteral("吹き出しの挿入"), QStringLiteral("bubble"), QStringLiteral("吹き出し画像読込中．．．"),
                         QStringLiteral("吹き出し画像が存在しないので本機能はご利用いただけません"),
                         QStringLiteral("吹き出し挿入"), QStringLiteral("吹き出しが小さくなりすぎるため挿入できません。"),
                         "bubble", true})
{
}
