/*
 * Turns a sections-and-keys text into ordered sections and lines, lets callers read and change
 * values there, and writes it back. load() decodes the bytes for parse(), and text() does the
 * reverse for save(). The typed readers build on value(), the typed writers on setValue().
 * m_existed, m_modified and m_unreadable together decide whether save() skips, refuses or writes.
 */
#include "IniFile.h"

#include "AtomicFile.h"
#include "FichierEnregistrements.h"

#include <QDir>
#include <QFileInfo>
#include <QStringDecoder>
#include <cmath>

IniFile::IniFile(const QString &path)
    : m_path(path)
{
    load();
}

void IniFile::load()
{
    m_sections.clear();
    m_modified = false;
    m_unreadable.clear();
    QByteArray data;
    m_existed = !m_path.isEmpty() && QFileInfo::exists(m_path);
    if (!m_existed)
        return;
    // The cause kept here makes save() refuse changes later: the sections are empty, and writing
    // them would wipe a file that still has content.
    if (!readWholeFile(m_path, data, &m_unreadable))
        return;
    // Dropped before decoding, so that the Windows-1252 fallback cannot turn the mark into three
    // characters in front of the first line.
    if (data.startsWith("\xEF\xBB\xBF"))
        data.remove(0, 3);
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8.decode(data);
    if (utf8.hasError())
        text = cp1252::decode(data);
    parse(text);
    // parse() marks its text as changed; here it has just come from the disk, so there is nothing
    // to save.
    m_modified = false;
}

void IniFile::parse(const QString &text)
{
    m_sections.clear();
    m_modified = true;
    // The nameless front section takes the lines that come before the first header.
    m_sections.push_back(Section{});
    // Lines are looked at in place: a value of many megabytes is copied once, into its key.
    const QStringView tout(text);
    for (qsizetype debut = 0; debut <= tout.size();) {
        qsizetype fin = tout.indexOf(QLatin1Char('\n'), debut);
        const bool derniere = fin < 0;
        if (derniere)
            fin = tout.size();
        QStringView raw = tout.sliced(debut, fin - debut);
        debut = fin + 1;
        if (raw.endsWith(QLatin1Char('\r')))
            raw.chop(1);
        // "a=1\n" leaves an empty piece after its line break; kept, it would add a blank line at
        // each rewrite.
        if (derniere && raw.isEmpty())
            break;
        const QStringView t = raw.trimmed();
        if (t.startsWith(QLatin1Char('[')) && t.endsWith(QLatin1Char(']'))) {
            m_sections.push_back(Section{t.sliced(1, t.size() - 2).trimmed().toString(), {}});
            continue;
        }
        Line line;
        const qsizetype eq = raw.indexOf(QLatin1Char('='));
        // A line starting with "=" has no key and stays raw. The key is trimmed but the value is
        // not: "Nom = Jean" gives "Nom" and " Jean", so the spacing after "=" survives a rewrite.
        if (eq > 0 && !t.startsWith(QLatin1Char(';')) && !t.startsWith(QLatin1Char('#'))) {
            line.key = raw.left(eq).trimmed().toString();
            line.value = raw.sliced(eq + 1).toString();
        } else {
            line.raw = raw.toString();
        }
        m_sections.back().lines.push_back(std::move(line));
    }
}

QString IniFile::text() const
{
    QString out;
    for (const Section &s : m_sections) {
        // A nameless section further on comes from a "[]" line and keeps its brackets; without
        // them its lines would join the section above.
        if (!s.name.isEmpty() || &s != &m_sections.front())
            out += QLatin1Char('[') + s.name + QStringLiteral("]\r\n");
        for (const Line &l : s.lines) {
            out += l.key.isEmpty() ? l.raw : l.key + QLatin1Char('=') + l.value;
            out += QStringLiteral("\r\n");
        }
    }
    return out;
}

bool IniFile::save(QString *error)
{
    // A file that says what it said already is left alone: nothing to lose on a full disk.
    if (m_existed && !m_modified)
        return true;
    if (!m_unreadable.isEmpty()) {
        if (error)
            *error = m_unreadable + QStringLiteral(" Il n'est pas réécrit, pour ne rien perdre.");
        return false;
    }
    if (!writeFileAtomically(m_path, text().toUtf8(), error))
        return false;
    // Reached only once the write has succeeded, so a failed save stays pending and can be tried
    // again.
    m_existed = true;
    m_modified = false;
    return true;
}

// The first section of that name wins: in a file that repeats a section, the later one is kept but
// its keys are not found.
IniFile::Section *IniFile::findSection(const QString &name)
{
    for (Section &s : m_sections)
        if (!s.name.isEmpty() && s.name.compare(name, Qt::CaseInsensitive) == 0)
            return &s;
    return nullptr;
}

const IniFile::Section *IniFile::findSection(const QString &name) const
{
    return const_cast<IniFile *>(this)->findSection(name);
}

// The pointer leads into the section's lines, so it holds only until lines are added or removed.
const IniFile::Line *IniFile::findKey(const Section &s, const QString &key)
{
    for (const Line &l : s.lines)
        if (!l.key.isEmpty() && l.key.compare(key, Qt::CaseInsensitive) == 0)
            return &l;
    return nullptr;
}

bool IniFile::contains(const QString &section, const QString &key) const
{
    const Section *s = findSection(section);
    return s && findKey(*s, key);
}

QString IniFile::value(const QString &section, const QString &key, const QString &def) const
{
    const Section *s = findSection(section);
    const Line *l = s ? findKey(*s, key) : nullptr;
    return l ? l->value : def;
}

// An absent key reads as empty text, which toInt() rejects, so absent, blank and malformed values
// all give def.
int IniFile::intValue(const QString &section, const QString &key, int def) const
{
    bool ok = false;
    const int v = value(section, key).trimmed().toInt(&ok);
    return ok ? v : def;
}

QString IniFile::outOfRange(const QString &section, const QString &key, const QString &def) const
{
    QString shown = value(section, key).trimmed();
    if (shown.size() > 40)
        shown = shown.left(40) + QStringLiteral("…");
    // One arg() call fills the four places together, so a "%1" inside the path or the value is not
    // replaced in turn.
    return QStringLiteral("Réglage %1 du fichier %2 : la valeur « %3 » n'est pas admise, la valeur par défaut %4 est prise.")
        .arg(key, QDir::toNativeSeparators(m_path), shown, def);
}

int IniFile::intValue(const QString &section, const QString &key, int def, int min, int max, QStringList *warnings) const
{
    // An absent key is normal and gives no warning; a key present but blank does.
    if (!contains(section, key))
        return def;
    bool ok = false;
    const qlonglong v = value(section, key).trimmed().toLongLong(&ok);
    // Both bounds are included, and since they are ints the cast below loses nothing. With 1 to
    // 10, "10" is returned while "11" and "abc" give def.
    if (ok && v >= min && v <= max)
        return int(v);
    if (warnings)
        warnings->append(outOfRange(section, key, QString::number(def)));
    return def;
}

double IniFile::realValue(const QString &section, const QString &key, double def, double min, double max, QStringList *warnings) const
{
    QString t = value(section, key).trimmed();
    // Unlike the ranged intValue(), a blank value gives def without a warning.
    if (t.isEmpty())
        return def;
    t.replace(QLatin1Char(','), QLatin1Char('.'));
    bool ok = false;
    const double v = t.toDouble(&ok);
    if (ok && std::isfinite(v) && v >= min && v <= max)
        return v;
    if (warnings)
        warnings->append(outOfRange(section, key, QString::number(def)));
    return def;
}

// Any non-zero integer is true; words such as "true" are not numbers and give def.
bool IniFile::boolValue(const QString &section, const QString &key, bool def) const
{
    bool ok = false;
    const int v = value(section, key).trimmed().toInt(&ok);
    return ok ? v != 0 : def;
}

void IniFile::setValue(const QString &section, const QString &key, const QString &texte)
{
    // A value is one line: a line break would end it and start a key or a section of its own.
    QString value = texte;
    // Each character is replaced on its own, so a CR LF pair becomes two spaces.
    value.replace(QLatin1Char('\r'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));
    if (m_sections.empty())
        m_sections.push_back(Section{});
    Section *s = findSection(section);
    if (!s) {
        m_modified = true;
        m_sections.push_back(Section{section, {}});
        // Taken after push_back(), which may move the sections in memory.
        s = &m_sections.back();
    }
    for (Line &l : s->lines) {
        if (!l.key.isEmpty() && l.key.compare(key, Qt::CaseInsensitive) == 0) {
            // The key takes the spelling of the writer: cptProrata becomes CptProrata.
            if (l.key != key || l.value != value)
                m_modified = true;
            l.key = key;
            l.value = value;
            return;
        }
    }
    m_modified = true;
    // New keys go after the last key of the section, before any trailing blank lines.
    auto pos = s->lines.end();
    // Only blank lines are stepped over: after "a=1", "; note" and a blank line, the new key lands
    // just below the note.
    while (pos != s->lines.begin() && (pos - 1)->key.isEmpty() && (pos - 1)->raw.trimmed().isEmpty())
        --pos;
    s->lines.insert(pos, Line{{}, key, value});
}

void IniFile::setInt(const QString &section, const QString &key, int value)
{
    setValue(section, key, QString::number(value));
}

void IniFile::setBool(const QString &section, const QString &key, bool value)
{
    setValue(section, key, value ? QStringLiteral("1") : QStringLiteral("0"));
}

void IniFile::removeKey(const QString &section, const QString &key)
{
    Section *s = findSection(section);
    if (!s)
        return;
    // Repeats of the key go too; otherwise a second copy, hidden behind the first until now, would
    // become the value read.
    if (std::erase_if(s->lines, [&](const Line &l) { return !l.key.isEmpty() && l.key.compare(key, Qt::CaseInsensitive) == 0; }) > 0)
        m_modified = true;
}

QStringList IniFile::keys(const QString &section) const
{
    QStringList out;
    if (const Section *s = findSection(section))
        for (const Line &l : s->lines)
            if (!l.key.isEmpty())
                out << l.key;
    return out;
}
