/*
 * Gives the default TPersistent behaviour: an empty published list, and copying by double
 * dispatch. Assign hands the work to the source's AssignTo, and if no override catches it, the
 * destination raises the conversion error.
 */
#include "platform/classes/Persistent.h"

#include "platform/classes/Exceptions.h"
#include "platform/classes/PropertyList.h"

const TPropertyList& TPersistent::PublishedList()
{
    static const TPropertyList none;
    return none;
}

void TPersistent::Assign(const TPersistent& source)
{
    // The source decides: a class can teach AssignTo to fill a destination that does not know it.
    source.AssignTo(*this);
}

void TPersistent::AssignTo(TPersistent& dest) const
{
    dest.AssignError(this);
}

void TPersistent::AssignError(const TPersistent* source) const
{
    // A null source is reported by the name "nil".
    const std::string sourceName = source ? source->ClassName() : "nil";
    throw EConvertError(FormatMessage("Cannot assign a %s to a %s", {sourceName, ClassName()}));
}

void TPersistent::DefineProperties(TFiler&) {}
