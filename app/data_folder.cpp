/*
 * Finds the folder of the installed data, treating an empty environment variable like an unset
 * one.
 */
#include "app/data_folder.h"

#include <cstdlib>

#ifndef KUMIRONA_DATA_DIR
#define KUMIRONA_DATA_DIR "data"
#endif

std::string DataFolder()
{
    const char* env = std::getenv("KUMIRONA_DATA_DIR");
    std::string folder = env && *env ? env : KUMIRONA_DATA_DIR;
    if (!folder.empty() && folder.back() != '/') folder += '/';
    return folder;
}
