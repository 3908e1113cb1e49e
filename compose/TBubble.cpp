/*
 * Sets up the shared TemplateForm for speech bubbles, passing it their captions, messages and
 * "bubble" names.
 */
#include "compose/TBubble.h"

TBubble::TBubble(QWidget* parent)
    : TemplateForm(parent, Texts{tr("吹き出しの挿入"), QStringLiteral("bubble"), tr("吹き出し画像読込中．．．"),
                                 tr("吹き出し画像が存在しないので本機能はご利用いただけません"), tr("吹き出し挿入"),
                                 tr("吹き出しが小さくなりすぎるため挿入できません。"), "bubble", true})
{
}
