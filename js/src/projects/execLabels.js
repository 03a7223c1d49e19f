// The texts of a launch button: its main label and the lines of its option list.
import { isEmptyValue } from '../Components/isEmptyValue.js';

const joined = (...parts) => parts.filter((part) => !isEmptyValue(part)).join(' ');

// "Korvel — Custom", "Korvel (1.2)", or the missing-executable text in brackets; the create form
// begins with its own word.
export function execLabel(t, appName, selected, create = false) {
  let which;
  if (!selected) which = `(${t('executable.available.mul.not')})`;
  else if (isEmptyValue(selected.name)) which = `(${selected.version})`;
  else which = `— ${selected.name}`;
  return joined(create ? t('button.project.create') : '', appName, which);
}

// One line of the option list: the application, the executable's own name when it has one, and
// its version.
export function execOptionLabel(appName, exec) {
  return joined(appName, isEmptyValue(exec.name) ? '' : `— ${exec.name}`, `(${exec.version})`);
}
