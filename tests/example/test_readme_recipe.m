## The README's own-data lines run as they stand in a fresh octave-cli started in a scratch
## folder (only `top`, the repository's folder, is filled in), on a CSV file of records of the
## asia network: they learn, draw and write what they say.

%!test
%! top = getenv ("DAGK_SOURCE_DIR");
%! readme = fileread (fullfile (top, "README.md"));
%! at = strfind (readme, "## Learn a network from your own data");
%! assert (numel (at), 1);
%! section = readme(at:end);
%! section = section(1:regexp (section(4:end), '\n## ', "once") + 3);
%! blocks = regexp (section, '```octave\n(.*?)```', "tokens");
%! assert (numel (blocks) >= 2);
%! code = strjoin (cellfun (@(b) b{1}, blocks, "uniformoutput", false), "\n");
%! assert (! isempty (regexp (code, '^top = .*$', "once", "lineanchors")));
%! ## The lines find the plug-ins where this build put them.
%! mexDir = getenv ("DAGK_MEX_DIR");
%! code = regexprep (code, '^top = [^\n]*', sprintf ('top = "%s";', top), "lineanchors");
%! code = strrep (code, 'fullfile (top, "build", "mex")', sprintf ('"%s"', mexDir));
%! scratch = tempname ();
%! mkdir (scratch);
%! unwind_protect
%!   net = read_bif (fullfile (top, "bench", "data", "asia.bif"));
%!   write_records (fullfile (scratch, "records.csv"), sample_bn (net, 2000, 3), net.names,
%!                  net.states);
%!   script = fullfile (scratch, "recipe.m");
%!   fid = fopen (script, "w");
%!   fputs (fid, code);
%!   fclose (fid);
%!   ## A child process with nothing on its path, started in the scratch folder.
%!   [status, out] = system (sprintf ("cd '%s' && octave-cli --norc --no-gui --quiet --eval 'source (\"recipe.m\")' 2>&1",
%!                                    scratch));
%!   assert (status, 0, out);
%!   for f = {"network.dot", "network.bif"}
%!     assert (isfile (fullfile (scratch, f{1})), "%s: %s", f{1}, out);
%!   endfor
%!   dot = fileread (fullfile (scratch, "network.dot"));
%!   assert (! isempty (strfind (dot, "posterior above 0.5")));
%!   assert (numel (read_bif (fullfile (scratch, "network.bif")).names), 8);
%!   if (! isempty (file_in_path (getenv ("PATH"), "dot")))
%!     assert (isfile (fullfile (scratch, "network.png")));
%!     assert (isfile (fullfile (scratch, "greedy.svg")));
%!   endif
%! unwind_protect_cleanup
%!   confirm_recursive_rmdir (false, "local");
%!   rmdir (scratch, "s");
%! end_unwind_protect
