#pragma once

#include <QtGlobal>

// The stores and parsers log every fault they meet; a fuzzer meets one on nearly every input, and
// printing them would be most of its time.
inline void silenceQtMessages()
{
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext &, const QString &) {});
}
