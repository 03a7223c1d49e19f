export default {
  'about.version': 'Version',
  'about.executable': "Dossier de l'exécutable",
  'img.close.alt': 'Fermer',
};
