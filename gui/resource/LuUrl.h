#pragma once

#include "base/LuString.h"

// A parsed resource name: scheme://user@host:port/path#fragment?query, after alias expansion.
// Names without a scheme, and names with a one-letter drive prefix, are files.
class LuUrl {
public:
    LuUrl() = default;
    explicit LuUrl(const char* text);
    explicit LuUrl(const LuString& text);

    // False when a scheme is not followed by "//"; only the scheme is kept then.
    bool setUrl(const LuString& text);
    LuString toString() const;
    void clear();

    bool isNull() const { return m_null; }
    const LuString& scheme() const { return m_scheme; }
    const LuString& userInfo() const { return m_userInfo; }
    const LuString& host() const { return m_host; }
    const LuString& port() const { return m_port; }
    const LuString& path() const { return m_path; }
    const LuString& fragment() const { return m_fragment; }
    const LuString& query() const { return m_query; }

private:
    void parseAuthority(const LuString& authority);
    void splitPath(const LuString& path);

    bool m_null = true;
    LuString m_scheme;
    LuString m_userInfo;
    LuString m_host;
    LuString m_port;
    LuString m_path;
    LuString m_fragment;
    LuString m_query;
};
