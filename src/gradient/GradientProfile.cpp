/*
 * Copies the imported profile, puts current's channels back and then overwrites them by index:
 * three imported over eight current channels leave the last five as they were.
 */
#include "gradient/GradientProfile.h"

GradientProfile GradientProfile::merged(const GradientProfile &current,
                                        const GradientProfile &imported)
{
    GradientProfile result = imported;
    result.channels = current.channels;
    for (int i = 0; i < imported.channels.size() && i < ChannelCount; ++i) {
        if (i < result.channels.size())
            result.channels[i] = imported.channels.at(i);
        else
            result.channels.append(imported.channels.at(i));
    }
    return result;
}
