// The keys of the libraries files; none has a default (the libraries panel starts a missing
// list empty and a missing single value as the empty text).
import { freezeTable, PARAM_TYPE as T } from '../../utils/configParams.js';

const library = (file, type, desc, extra = {}) => ({ type, file, desc, ...extra });

export const LIBRARY_PARAMS = freezeTable({
  STD_MODELS_LIBRARY: library('ASSET', T.MULTI_FOLDERS, 'config.library.asset.stdmodels', {
    isList: true,
    delimiter: '||',
  }),
  API_LIBRARY: library('ASSET', T.FOLDER_INPUT, 'config.library.asset.apilib'),
  API_SIGNALS: library('ASSET', T.FILE_INPUT, 'config.library.asset.apisignals', {
    filter: [{ name: 'file.csv', extensions: ['csv'] }],
  }),
  // Each element may carry an access mode as its line's third field.
  Resources: library('RESOURCES', T.MULTI_FOLDERS, 'config.library.resources.res', {
    isList: true,
    delimiter: 'MULTI_KEY',
  }),
});
