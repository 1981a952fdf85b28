#pragma once

#include <exception>
#include <string>

// Every error of the platform and of the layers above derives from Exception,
// which carries nothing but its message.
class Exception : public std::exception {
public:
    explicit Exception(std::string message) : Message(std::move(message)) {}
    const char* what() const noexcept override { return Message.c_str(); }

    std::string Message;
};

// Replaces each "%s" of Pattern with the next of Args, in order; a pattern
// with fewer "%s" than arguments ignores the rest. No other directive is read,
// so a message can never be turned into a format attack.
std::string FormatMessage(const std::string& pattern, std::initializer_list<std::string> args);

#define KV_DECLARE_EXCEPTION(Name, Base, DefaultMessage)                 \
    class Name : public Base {                                           \
    public:                                                              \
        Name() : Base(DefaultMessage) {}                                 \
        explicit Name(std::string message) : Base(std::move(message)) {} \
    };

KV_DECLARE_EXCEPTION(EListError, Exception, "List index out of bounds")
KV_DECLARE_EXCEPTION(EStreamError, Exception, "Stream error")
KV_DECLARE_EXCEPTION(EReadError, EStreamError, "Stream read error")
KV_DECLARE_EXCEPTION(EWriteError, EStreamError, "Stream write error")
KV_DECLARE_EXCEPTION(EFOpenError, EStreamError, "Cannot open file")
KV_DECLARE_EXCEPTION(EConvertError, Exception, "Cannot assign")
KV_DECLARE_EXCEPTION(EInvalidGraphic, Exception, "Bitmap image is not valid")
KV_DECLARE_EXCEPTION(EInvalidOperation, Exception, "Can only modify an image if it contains a bitmap")
KV_DECLARE_EXCEPTION(EOutOfResources, Exception, "Out of system resources")
KV_DECLARE_EXCEPTION(EInvalidCast, Exception, "Invalid class typecast")
KV_DECLARE_EXCEPTION(EAbstractError, Exception, "Abstract Error")
KV_DECLARE_EXCEPTION(EIniFileException, Exception, "Unable to write to %s")
KV_DECLARE_EXCEPTION(EComponentError, Exception, "Component error")
// A form file that cannot be read; the message names the form, line, column and word.
KV_DECLARE_EXCEPTION(EParserError, Exception, "Form file error")
