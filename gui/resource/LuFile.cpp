/*
 * Forwards file operations to the engine created for the path and supplies a failure value when
 * there is none. A nonzero m_mode marks the file as open, which close and readAll depend on.
 */
#include "gui/resource/LuFile.h"

#include "gui/resource/LuFileEngine.h"
#include "gui/resource/LuFileEngineHandler.h"

LuFile::LuFile(const LuString& path) : m_engine(LuFileEngineHandler::createEngine(path)) {}

LuFile::~LuFile() { close(); }

bool LuFile::open(int flags)
{
    if (!m_engine || !m_engine->open(flags))
        return false;
    m_mode = flags;
    return true;
}

void LuFile::close()
{
    // The mode check keeps a second close, such as the destructor's after an explicit one, from
    // reaching the engine.
    if (m_engine && m_mode != 0)
        m_engine->close();
    m_mode = 0;
}

bool LuFile::exists() const { return m_engine && m_engine->exists(); }

bool LuFile::atEnd() const { return !m_engine || m_engine->atEnd(); }

int64_t LuFile::size() const { return m_engine ? m_engine->size() : -1; }

int64_t LuFile::position() const { return m_engine ? m_engine->position() : 0; }

bool LuFile::seek(int64_t position) { return m_engine && m_engine->seek(position); }

int64_t LuFile::read(char* buffer, int64_t count)
{
    return m_engine ? m_engine->read(buffer, count) : -1;
}

int64_t LuFile::write(const char* buffer, int64_t count)
{
    return m_engine ? m_engine->write(buffer, count) : -1;
}

LuByteArray LuFile::readAll()
{
    if (!m_engine || m_mode == 0)
        return LuByteArray();
    // An unknown size of -1 ends up here as nothing to read. The upper bound exists because resize
    // takes an int.
    const int64_t remaining = size() - position();
    if (remaining <= 0 || remaining > 0x7fffffff)
        return LuByteArray();
    LuByteArray bytes;
    bytes.resize(int(remaining));
    int64_t done = 0;
    while (done < remaining) {
        // One read may deliver less than asked, so the loop continues until all bytes arrive or a
        // read gives none.
        const int64_t n = read(bytes.data() + done, remaining - done);
        if (n <= 0)
            break;
        done += n;
    }
    // If 60 bytes were expected and reading stopped after 50, the caller gets those 50 without the
    // unfilled tail.
    bytes.resize(int(done));
    return bytes;
}
