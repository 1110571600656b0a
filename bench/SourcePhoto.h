#pragma once

// The photograph the benchmarks build their fixtures from: a desktop wallpaper where the machine
// has one, otherwise smooth colour fields with grain, which still give a JPEG decoder and the
// extraction realistic work.
#include <QFile>
#include <QString>
#include <QStringList>

#include <opencv2/imgcodecs.hpp>
#include <opencv2/imgproc.hpp>

inline cv::Mat benchSourcePhoto()
{
    const QStringList candidates = {
        QStringLiteral("/usr/share/wallpapers/Autumn/contents/images/2560x1600.jpg"),
        QStringLiteral("/usr/share/wallpapers/ColorfulCups/contents/images/2560x1600.jpg"),
        QStringLiteral("/usr/share/wallpapers/BytheWater/contents/images/2560x1600.jpg"),
    };
    for (const QString &path : candidates) {
        cv::Mat image = cv::imread(QFile::encodeName(path).toStdString(), cv::IMREAD_COLOR);
        if (!image.empty())
            return image;
    }
    cv::Mat image(1600, 2560, CV_8UC3);
    for (int y = 0; y < image.rows; ++y)
        for (int x = 0; x < image.cols; ++x)
            image.at<cv::Vec3b>(y, x) = cv::Vec3b(
                uchar(x * 255 / image.cols), uchar(y * 255 / image.rows), uchar((x ^ y) & 255));
    cv::GaussianBlur(image, image, cv::Size(7, 7), 2);
    return image;
}
