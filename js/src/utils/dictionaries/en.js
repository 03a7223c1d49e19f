export default {
  'about.version': 'Version',
  'about.executable': 'Executable folder',
  'img.close.alt': 'Close',
};
