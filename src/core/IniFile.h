#pragma once
#include <QString>
#include <QStringList>
#include <vector>

// A classic sections-and-keys text file ("Settings.ini"). Section and key names match
// without regard to case; sections, keys, comments and their order survive a rewrite.
// Written in UTF-8; a file that is not valid UTF-8 is read as Windows-1252, the code
// page older installs wrote.
class IniFile
{
public:
    IniFile() = default;
    explicit IniFile(const QString &path);

    // Reads the file afresh; a missing or unreadable file reads as empty.
    void load();
    // Writes the whole file atomically. Returns false on failure.
    bool save(QString *error = nullptr) const;

    const QString &path() const { return m_path; }

    bool contains(const QString &section, const QString &key) const;
    QString value(const QString &section, const QString &key, const QString &def = {}) const;
    int intValue(const QString &section, const QString &key, int def) const;
    bool boolValue(const QString &section, const QString &key, bool def) const;
    void setValue(const QString &section, const QString &key, const QString &value);
    void setInt(const QString &section, const QString &key, int value);
    void setBool(const QString &section, const QString &key, bool value);
    void removeKey(const QString &section, const QString &key);
    QStringList keys(const QString &section) const;

    void parse(const QString &text);
    QString text() const;

private:
    struct Line {
        QString raw;     // kept as read for comments and blank lines
        QString key;     // empty for a non-key line
        QString value;
    };
    struct Section {
        QString name;    // empty for the lines before the first section
        std::vector<Line> lines;
    };
    Section *findSection(const QString &name);
    const Section *findSection(const QString &name) const;
    static const Line *findKey(const Section &s, const QString &key);

    QString m_path;
    std::vector<Section> m_sections;
};
