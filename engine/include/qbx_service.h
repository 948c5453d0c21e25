/* Public interface of the Quillbox conversion engine (KV_QBX.1.0.0).
 *
 * The program loads the library at run time, looks up CreateQboxService and
 * FreeQboxService by name, calls convert once per book and frees the record.
 * Everything crossing this boundary is plain C data: UTF-8 strings with "/" as
 * the folder separator; results are status codes. */
#ifndef QBX_SERVICE_H
#define QBX_SERVICE_H

#ifdef __cplusplus
extern "C" {
#endif

/* Status codes of the convert entry; no other values are returned. */
enum {
  QBX_STATUS_CONVERTED = 0,     /* every step succeeded */
  QBX_STATUS_ENCRYPTED = 1,     /* the book holds META-INF/encryption.xml */
  QBX_STATUS_UNPACK_FAILED = 4, /* the file is not a usable zip archive */
  QBX_STATUS_CONVERT_FAILED = 5 /* no run folder, package missing or refused, nothing to
                                   print, a file of the book not read or saved, rendering
                                   or publishing failed */
};

/* Optional renderer settings (null: not given), handed unchanged to the renderer. */
typedef struct PdfSettings {
  const char* marginTop;      /* "margin.top"      */
  const char* marginBottom;   /* "margin.bottom"   */
  const char* marginLeft;     /* "margin.left"     */
  const char* marginRight;    /* "margin.right"    */
  const char* width;          /* "size.width"      */
  const char* height;         /* "size.height"     */
  const char* paperSize;      /* "size.paperSize"  */
  const char* headerFontSize; /* "header.fontSize" */
} PdfSettings;

/* Called synchronously on the converting thread; total is always 100.0 and done a
 * whole number. */
typedef void (*ProgressCallback)(void* context, double done, double total);

struct QboxService;

/* service, EPUB path, PDF path, work folder, optional title, optional settings,
 * context, progress callback -> status code. */
typedef int (*QboxConvertFunction)(struct QboxService* service, const char* epub_path,
                                   const char* pdf_path, const char* work_folder,
                                   const char* const* title, const PdfSettings* settings,
                                   void* context, ProgressCallback progress);

typedef struct QboxService {
  QboxConvertFunction convert;
} QboxService;

typedef QboxService* (*CreateQboxServiceFunction)(void);
typedef void (*FreeQboxServiceFunction)(QboxService* service);
typedef int (*ClearQboxServiceFunction)(void);

#if defined(__GNUC__)
#define QBX_EXPORT __attribute__((visibility("default")))
#else
#define QBX_EXPORT
#endif

QBX_EXPORT QboxService* CreateQboxService(void);
QBX_EXPORT void FreeQboxService(QboxService* service);
QBX_EXPORT int ClearQboxService(void);

#ifdef __cplusplus
}
#endif

#endif /* QBX_SERVICE_H */
