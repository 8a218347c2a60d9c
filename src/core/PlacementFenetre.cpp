/*
 * Stores, reads back and applies window positions. A saved placement goes through ecrit, comes
 * back through lit, is fitted to the screen by positionSurEcran, and can then be given to place,
 * which moves the window through a callback. No state is kept here: the learned frame offset
 * belongs to the caller.
 */
#include "PlacementFenetre.h"

#include "IniFile.h"

namespace placement {

void ecrit(IniFile &ini, const QString &prefixe, const EtatFenetre &etat, bool avecTaille)
{
    const auto cle = [&](const char *nom) { return prefixe + QLatin1String(nom); };
    if (etat.maximisee) {
        ini.setInt(section, cle("State"), 1);
        return;
    }
    ini.setInt(section, cle("State"), 0);
    ini.setInt(section, cle("Left"), etat.origineClient.x() < 1 ? 15 : etat.origineClient.x());
    ini.setInt(section, cle("Top"), etat.origineClient.y() < 1 ? 15 : etat.origineClient.y());
    // Without the size, any Width and Height stored earlier are left as they are.
    if (avecTaille) {
        ini.setInt(section, cle("Width"), etat.taille.width());
        ini.setInt(section, cle("Height"), etat.taille.height());
    }
}

Memorise lit(const IniFile &ini, const QString &prefixe)
{
    const auto cle = [&](const char *nom) { return prefixe + QLatin1String(nom); };
    // Screen coordinates stay far from the integer limits, where placing a window would overflow.
    constexpr int limite = 100000;
    Memorise m;
    m.maximisee = ini.intValue(section, cle("State"), 0) == 1;
    // The member's own initial value serves as the default, so the defaults are set in Memorise
    // alone.
    m.left = ini.intValue(section, cle("Left"), m.left, -limite, limite, nullptr);
    m.top = ini.intValue(section, cle("Top"), m.top, -limite, limite, nullptr);
    m.width = ini.intValue(section, cle("Width"), m.width, 0, limite, nullptr);
    m.height = ini.intValue(section, cle("Height"), m.height, 0, limite, nullptr);
    return m;
}

QPoint positionSurEcran(const Memorise &m, QSize ecran)
{
    // On a screen 1920 wide, a left of 2500 becomes 1870, while 1920 itself is kept. Negative
    // values pass unchanged.
    return {m.left > ecran.width() ? ecran.width() - 50 : m.left, m.top > ecran.height() ? ecran.height() - 50 : m.top};
}

QPoint place(QPoint voulue, QPoint &decalageCadre, const std::function<QPoint(QPoint)> &deplace)
{
    QPoint origine = voulue - decalageCadre;
    const QPoint client = deplace(origine);
    if (client != voulue) {
        // From a zero offset, asking for (100, 100) and landing at (104, 130) gives an offset of
        // (4, 30) and a second move to (96, 70). The caller keeps the offset for later windows.
        decalageCadre = client - voulue;
        origine = voulue - decalageCadre;
        deplace(origine);
    }
    // Keeping the title bar on screen wins over the wanted client position.
    if (origine.y() < 0) {
        origine.setY(0);
        deplace(origine);
    }
    return origine;
}

QPoint centreSur(const QRect &principale, QSize taille)
{
    // Integer division truncates towards zero, as the stored placements always did.
    return {(principale.left() + principale.width() - taille.width()) / 2 - 40,
            (principale.top() + principale.height() - taille.height()) / 2};
}

} // namespace placement
