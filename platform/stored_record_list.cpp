/*
 * Builds the stored array by joining both lists as given, unvalidated; two empty lists store [].
 */
#include "stored_record_list.h"

void StoredRecordList::write(PreferenceStore &preferences, const QString &key, const QStringList &recordTexts,
                             const QStringList &unreadable)
{
    preferences.setString(key, u'[' + (recordTexts + unreadable).join(u',') + u']');
}
