/*
 * Moves the vacation of employee 1001, contract "C1", company 1, behind an absence of five days from 11 July 2024,
 * and books the late novelties of an incapacity, as a host written in C does: its own session and transaction, the
 * HR library loaded by name from beside the program.
 *
 *   hr-c-host <driver> <database>      prints "aplazar <result> <message>" and "novedades <result> <message>"
 */

#include "hrfunctions/payroll/Halvorn.h"
#include "platform/database/SessionHost.h"

#include <dlfcn.h>
#include <limits.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

typedef int32_t (*Postpone)(TavrinWideString *, void *, int32_t, double, const TavrinChar *, const TavrinChar *, double,
                            double, int32_t, const TavrinChar *, int32_t, const TavrinChar *, double, double,
                            const TavrinChar *);
typedef int32_t (*Novelties)(TavrinWideString *, void *, int32_t, double, const TavrinChar *, const TavrinChar *,
                             double, double, double, const TavrinChar *, double, const TavrinChar *, int32_t,
                             const TavrinChar *, int32_t, int32_t, const TavrinChar *);

/* The wide string of a text in ASCII. */
static TavrinWideString Wide(const char *text)
{
    const int32_t length = (int32_t)strlen(text);
    TavrinWideString wide = TavrinAllocString(NULL, length);
    for (int32_t index = 0; index < length; ++index)
        wide[index] = (TavrinChar)(unsigned char)text[index];
    return wide;
}

/* Prints a wide string, units above ASCII as "?". */
static void Print(const TavrinChar *text)
{
    const int32_t length = TavrinStringLength(text);
    for (int32_t index = 0; index < length; ++index)
        putchar(text[index] < 128 ? (int)text[index] : '?');
}

/* 11 July 2024 is day 45484 since 30 December 1899. */
enum { July1 = 45474 };

int main(int argc, char **argv)
{
    if (argc != 3) {
        fprintf(stderr, "uso: hr-c-host <controlador> <base de datos>\n");
        return 2;
    }
    char folder[PATH_MAX];
    const ssize_t size = readlink("/proc/self/exe", folder, sizeof folder - 32);
    if (size <= 0)
        return 2;
    folder[size] = '\0';
    strcpy(strrchr(folder, '/') + 1, "libHalvorn.so");
    void *library = dlopen(folder, RTLD_NOW | RTLD_LOCAL);
    if (!library) {
        fprintf(stderr, "%s\n", dlerror());
        return 2;
    }
    Postpone postpone = (Postpone)dlsym(library, "AplazarVacacXAusentismo");
    Novelties novelties = (Novelties)dlsym(library, "GenNovedAtrasadas");
    if (!postpone || !novelties)
        return 2;

    TavrinWideString error = NULL;
    TavrinWideString driver = Wide(argv[1]);
    TavrinWideString database = Wide(argv[2]);
    TavrinSession *session = TavrinOpenSession(driver, database, &error);
    if (!session) {
        Print(error);
        putchar('\n');
        return 2;
    }
    TavrinWideString begin = Wide("BEGIN"), commit = Wide("COMMIT");
    TavrinWideString contract = Wide("C1"), incapacity = Wide("I"), none = Wide(""), user = Wide("NOMINA"),
                     filing = Wide("R-77"), replace = Wide("N"), application = Wide("NM"), state = Wide("A");
    if (TavrinSessionExecute(session, begin, &error) != 0)
        return 2;

    int32_t result = postpone(&error, TavrinSessionHandle(session), 1, 1001, contract, incapacity, July1 + 10,
                              July1 + 14, 5, none, 9, filing, July1 + 9, 0, user);
    printf("aplazar %d ", (int)result);
    Print(error);
    putchar('\n');
    result = novelties(&error, TavrinSessionHandle(session), 1, 1001, contract, incapacity, July1 + 10, July1 + 14, 5,
                       replace, 0, application, 3, state, 9, 0, user);
    printf("novedades %d ", (int)result);
    Print(error);
    putchar('\n');

    const int32_t committed = TavrinSessionExecute(session, commit, &error);
    TavrinCloseSession(session);
    TavrinWideString strings[] = {error, driver, database, begin,   commit,      contract, incapacity,
                                  none,  user,   filing,   replace, application, state};
    for (size_t index = 0; index < sizeof strings / sizeof strings[0]; ++index)
        TavrinFreeString(strings[index]);
    return committed == 0 ? 0 : 1;
}
