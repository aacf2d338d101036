/*
 * Routes a request for bytes to the mapping registered for the url's scheme. The constructor
 * enters the two built-in mappings, and the library creates each mapping from its class record and
 * deletes it at the end.
 */
#include "gui/resource/LuResourceLib.h"

#include "gui/core/LuSharedInstance.h"
#include "gui/resource/LuResourceMappingDLL.h"
#include "gui/resource/LuResourceMappingFile.h"
#include "gui/resource/LuUrl.h"

LU_DEFINE_CLASS(LuResourceLib, LuRttiObject, "RLIB")

LuResourceLib* LuResourceLib::instance()
{
    static std::atomic<LuResourceLib*> s_instance{nullptr};
    return &luSharedInstance(s_instance, [] { return new LuResourceLib; });
}

LuResourceLib::LuResourceLib()
{
    // This takes the scheme, so a later registration for "dll" returns false and leaves this
    // mapping in place.
    registerMapping(LuString::fromUtf16(L"dll"), LuResourceMappingDLL::staticClassRecord());
    registerMapping(LuString::fromUtf16(L"file"), LuResourceMappingFile::staticClassRecord());
}

LuResourceLib::~LuResourceLib()
{
    for (auto& entry : m_mappings)
        delete entry.second;
}

bool LuResourceLib::registerMapping(const LuString& scheme, const LuClassRecord* record)
{
    // The kind is checked before createInstance, so no object of an unrelated class is made.
    if (m_mappings.count(scheme) || !record
        || !record->inheritsFrom(LuResourceMapping::staticClassRecord()))
        return false;
    auto* created = objectCast<LuResourceMapping>(record->createInstance());
    if (!created)
        return false;
    m_mappings[scheme] = created;
    return true;
}

LuResourceMapping* LuResourceLib::mapping(const LuString& scheme) const
{
    // Uses find because operator[] would enter a null mapping for an unknown scheme.
    const auto it = m_mappings.find(scheme);
    return it == m_mappings.end() ? nullptr : it->second;
}

LuByteArray LuResourceLib::data(const LuUrl& url) const
{
    LuResourceMapping* served = mapping(url.scheme());
    return served ? served->data(url) : LuByteArray();
}
