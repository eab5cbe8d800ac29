## The main job: learns a DAG back from records sampled from a known network (see
## learn_structure_example), then goes from a CSV file of records to a learned network with its
## pictures (see learn_from_csv), into the folder named by DAGK_EXAMPLE_OUT (run-example sets it
## to csv-example in the build folder) or else csv-example in the scratch folder.
## count_tables is a further, smaller example of the count tree alone.
learn_structure_example ();
printf ("\nFrom a CSV file of records to a learned network and its pictures:\n");
folder = getenv ("DAGK_EXAMPLE_OUT");
if (isempty (folder))
  folder = fullfile (tempdir (), "csv-example");
endif
learn_from_csv (struct ("folder", folder));
