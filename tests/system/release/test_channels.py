def test_test_channels(): pass
