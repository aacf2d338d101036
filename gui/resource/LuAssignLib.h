#pragma once

#include "base/LuString.h"
#include "gui/core/LuRttiObject.h"

#include <map>

// Process-wide resource aliases: "uninstall:title.png" names dll:///res/title.png once
// "uninstall" stands for "dll:///res". Aliases are case-sensitive.
class LuAssignLib : public LuRttiObject {
    LU_DECLARE_CLASS
public:
    static LuAssignLib* instance();

    void setAssign(const LuString& alias, const LuString& target);
    void removeAssign(const LuString& alias);
    bool hasAssign(const LuString& alias) const;
    LuString assign(const LuString& alias) const;
    // Empties the table; the next resolve installs the built-in aliases again.
    void clear();
    // "home", "bin", "root" and "lugui"; runs once until clear.
    void initDefaults();
    bool isInitialised() const { return m_initialised; }

    // Expands leading aliases, turns '\' into '/' and drops trailing '/'.
    LuString resolve(const LuString& name);

    // "file:///" and the folder of the program at modulePath ('\' or '/' separated).
    static LuString binUrlFor(const LuString& modulePath);
    // As binUrlFor, one folder higher when the program sits in a build output folder.
    static LuString homeUrlFor(const LuString& modulePath);
    static LuString applicationBinUrl();
    static LuString applicationHomeUrl();
    // The path up to its last separator ('/', else '\', else ':'), ignoring a trailing one.
    static LuString parentPath(const LuString& path);

    // Bounds the expansion of aliases that name each other.
    static constexpr int MaxExpansions = 64;

private:
    std::map<LuString, LuString> m_aliases;
    bool m_initialised = false;
};
