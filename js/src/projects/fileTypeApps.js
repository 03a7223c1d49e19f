// The applications that open a kind of project file, in the applications' own order, each once.

export function appsForFileType(applications, fileType) {
  const ids = fileType?.app_id ?? [];
  return applications.filter(
    (app, at) => ids.includes(app.id) && applications.findIndex((o) => o.id === app.id) === at,
  );
}
