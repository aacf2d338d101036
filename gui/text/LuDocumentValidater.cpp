/*
 * Supplies the permissive defaults: the content counts as valid and inserts and removals pass
 * unless a subclass overrides them.
 */
#include "gui/text/LuDocumentValidater.h"

LU_DEFINE_CLASS(LuDocumentValidater, LuRttiObject, "DVLR")

LuDocumentValidater::~LuDocumentValidater() = default;

bool LuDocumentValidater::isValid() const
{
    return true;
}

bool LuDocumentValidater::checkInsert(wchar_t, int)
{
    return true;
}

bool LuDocumentValidater::checkRemove(wchar_t, int)
{
    return true;
}
